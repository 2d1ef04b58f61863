// The help launcher.
#include "console/shell/ClsHelpLauncher.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cctype>

#include "console/shell/ClsWindowManager.h"

namespace {

// The program associated with the pages: the browser the user named (BROWSER, the first of its
// list), else the desktop's handler of documents and URLs.
std::string FindDesktopHandler(const std::string& /*helpFile*/) {
  const QString named = QString::fromLocal8Bit(qgetenv("BROWSER")).section(':', 0, 0).trimmed();
  if (!named.isEmpty()) {
    const QFileInfo direct(named);
    if (direct.isAbsolute() && direct.isExecutable()) return named.toStdString();
    const QString found = QStandardPaths::findExecutable(named);
    if (!found.isEmpty()) return found.toStdString();
  }
  return QStandardPaths::findExecutable(QStringLiteral("xdg-open")).toStdString();
}

bool StartDetached(const std::string& program, const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromLocal8Bit(a.c_str());
  return QProcess::startDetached(QString::fromLocal8Bit(program.c_str()), list);
}

bool ContainsNoCase(const std::string& text, const std::string& lowerWord) {
  const auto it = std::search(text.begin(), text.end(), lowerWord.begin(), lowerWord.end(),
                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  return it != text.end();
}

}  // namespace

CClsHelpLauncher::CClsHelpLauncher(CClsWindowManager& windows)
    : m_windows(windows), m_finder(FindDesktopHandler), m_runner(StartDetached) {}

int CClsHelpLauncher::ShowHelp(int helpId) {
  if (m_browser.empty() && m_finder) m_browser = m_finder(m_windows.GetMainHelpFile());
  return Open(m_windows.GetHelpFile(helpId));
}

int CClsHelpLauncher::ShowMainHelp() {
  if (m_browser.empty() && m_finder) m_browser = m_finder(m_windows.GetMainHelpFile());
  return Open(m_windows.GetMainHelpFile());
}

std::string CClsHelpLauncher::PageArgument(const std::string& browser, const std::string& page) {
  if (ContainsNoCase(browser, "iexplore")) return page;
  // A relative page is made absolute, so that the argument can never read as an option.
  const QString path = QFileInfo(QString::fromLocal8Bit(page.c_str())).absoluteFilePath();
  return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString();
}

int CClsHelpLauncher::Open(const std::string& page) {
  // A page listed but not installed is no page either: the browser would only show an error.
  if (page.empty() || !QFileInfo::exists(QString::fromLocal8Bit(page.c_str()))) return kNoPage;
  // Without an associated program nothing starts; the search is made again next time.
  if (m_browser.empty() || !m_runner) return kNoProgram;
  return m_runner(m_browser, {PageArgument(m_browser, page)}) ? kShown : kNoProgram;
}
