// What the print tests share: the pages of a PDF file, a file's bytes, a user's click on an entry
// of a tree (on its check box or its label) and the answer of a file dialog; the waits on modal
// windows are the console tests' own (ConsoleAppFixture.h).
#pragma once

#include <QCursor>
#include <QFileDialog>
#include <QMessageBox>
#include <QAbstractButton>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ui/Controls.h"
#include "tests/console/shell/ConsoleAppFixture.h"

namespace printtest {

using apptest::PumpUntil;
using apptest::WhenModal;

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pages of a PDF file as its page objects count them (0 for no file).
inline int PdfPages(const std::string& pdf) {
  int pages = 0;
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
    if (at + 11 >= pdf.size() || pdf[at + 11] != 's') ++pages;
  }
  return pages;
}

// A mouse click on a tree entry: on its check box, or on its label. The pointer is put there
// first, as a user's would be.
inline void ClickTreeItem(CTreeCtrl& tree, HTREEITEM item, bool onBox) {
  auto* widget = qobject_cast<QTreeWidget*>(tree.GetWidget());
  ASSERT_NE(widget, nullptr);
  ASSERT_NE(item, nullptr);
  tree.EnsureVisible(item);
  RECT r{};
  ASSERT_TRUE(tree.GetItemRect(item, &r, FALSE));
  const int box = widget->style()->pixelMetric(QStyle::PM_IndicatorWidth);
  const QPoint inTree(r.left + (onBox ? box / 2 + 1 : box + 12), (r.top + r.bottom) / 2);
  const QPoint inViewport = widget->viewport()->mapFrom(widget, inTree);
  QCursor::setPos(widget->viewport()->mapToGlobal(inViewport));
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, inViewport);
}

// Answers the next file dialog with a path (confirming an overwrite), or cancels it.
inline void AnswerFileDialog(const std::string& path) { apptest::AnswerFileDialog(path, true); }

}  // namespace printtest
