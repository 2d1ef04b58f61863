// The layout check of a window as a user sees it: every visible control inside its window and
// its parent's client area, no two visible controls on top of each other (a group box and what
// stands in it, a tab control and the pages in its page area, a picture and the controls stacked
// above it excepted), and no control too small for its own text in its font.
#pragma once

#include <string>
#include <vector>

class CWnd;

// One line per fault ("1082 edit: outside its parent ..."); empty when the layout is sound.
std::vector<std::string> CheckLayout(CWnd* window);
