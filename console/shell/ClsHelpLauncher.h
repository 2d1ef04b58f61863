// Opens a help page (an HTML file of the language's help folder, listed in Screenhelp.ini) in the
// program the desktop associates with the help pages. The page goes to that program as one
// argument of its own; no command line is ever put together for a shell.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CClsWindowManager;

class CClsHelpLauncher {
 public:
  // Finds the program associated with a help file; empty when there is none.
  using Finder = std::function<std::string(const std::string& helpFile)>;
  // Starts a program with its arguments, detached; true when it started.
  using Runner = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;

  explicit CClsHelpLauncher(CClsWindowManager& windows);

  // Results of ShowHelp and ShowMainHelp.
  static constexpr int kShown = 1;      // a program was started with the page
  static constexpr int kNoPage = 0;     // the help id has no page (none listed, or its file is missing)
  static constexpr int kNoProgram = -1; // no program to show the page could be found or started

  // The page of a help id (0: the window manager's current help id); nothing is shown here
  // whatever the result (the caller tells the user).
  int ShowHelp(int helpId);
  // The page of help id 1.
  int ShowMainHelp();

  const std::string& GetBrowserPath() const { return m_browser; }
  // Tests (and desktops without the usual handler) put their own finder and runner in place.
  void SetFinder(Finder finder) { m_finder = std::move(finder); }
  void SetRunner(Runner runner) { m_runner = std::move(runner); }

  // The argument a page is handed over as: its path with the blanks as they are for a browser
  // whose path names "iexplore" (in any letter case), else the page's file URL, in which a blank
  // reads %20.
  static std::string PageArgument(const std::string& browser, const std::string& page);

 private:
  int Open(const std::string& page);

  CClsWindowManager& m_windows;
  std::string m_browser;  // found once, kept for the program's life
  Finder m_finder;
  Runner m_runner;
};
