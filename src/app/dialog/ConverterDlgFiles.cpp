// The file choosers (Open, Save, Browse...) and the commands that hand a file or an address to
// the desktop (View Log, Download Now!).

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <string>
#include <vector>

#include "LinkUrls.h"
#include "app/common/FileNameList.h"
#include "app/dialog/ConverterDlg.h"
#include "app/options/ProgramSettings.h"
#include "controls/UrlSetting.h"
#include "convert/RotatedLogs.h"
#include "dialogkit/FileChooser.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/TextConversion.h"

namespace {

// Every file: "*.*" would hide the names without a dot, such as the server's access_log.
const QString kAllFilesFilter = QStringLiteral("All Files (*)");
const QString kXmlFilesFilter = QStringLiteral("Xml Files (*.xml)");
// The folder of the file chosen last by any chooser.
const QString kLastFolderKey = QStringLiteral("choosers/lastFolder");

// Where a chooser opens: the folder of the path in its field, else the folder chosen last, else
// the home folder.
QString StartFolder(const std::string& fieldPath) {
    if (!fieldPath.empty()) {
        const QString folder = QFileInfo(ToQString(fieldPath)).absolutePath();
        if (QFileInfo(folder).isDir())
            return folder;
    }
    const QString last = RememberedValue(kLastFolderKey).toString();
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

} // namespace

void CConverterDlg::OnOpen() {
    ChoosePath(m_strSourceLog, FileDialogMode::OpenMany, kAllFilesFilter, {});
}

void CConverterDlg::OnSave() {
    ChoosePath(m_strOutputXml, FileDialogMode::Save, kXmlFilesFilter, QStringLiteral("xml"));
}

void CConverterDlg::OnBrowse() {
    ChoosePath(m_strXmlLog, FileDialogMode::Open, kXmlFilesFilter, {});
}

void CConverterDlg::ChoosePath(std::string& strMember, FileDialogMode mode, const QString& filter,
                               const QString& defaultSuffix) {
    // What the user typed is kept, also when the choice is cancelled.
    UpdateData(true);
    // A system file dialog may move the process's current directory while the user browses;
    // putting it back keeps relative paths meaning what they meant.
    const QString savedDirectory = QDir::currentPath();
    // A field of several names opens its chooser where the first one is.
    const std::vector<std::string> names = mode == FileDialogMode::OpenMany
                                               ? SplitFileNames(strMember)
                                               : std::vector<std::string>{strMember};
    const FileDialogRequest request{mode, filter, defaultSuffix,
                                    StartFolder(names.empty() ? std::string() : names.front())};
    if (const std::optional<QStringList> chosen = ChooseFiles(this, request)) {
        Remember(kLastFolderKey, QFileInfo(chosen->constFirst()).absolutePath());
        std::vector<std::string> chosenNames;
        for (const QString& path : *chosen)
            chosenNames.push_back(path.toStdString());
        // The worker reads the output path while a conversion runs.
        const std::scoped_lock lock(m_exchangeMutex);
        // A rotated set is listed as a conversion reads it best: oldest first, whatever order
        // the chooser gives.
        strMember = mode == FileDialogMode::OpenMany
                        ? JoinFileNames(OldestFirstIfRotatedSet(chosenNames))
                        : chosenNames.front();
    }
    QDir::setCurrent(savedDirectory);
    UpdateData(false);
}

void CConverterDlg::OnViewLog() {
    // The file named in the field now, not the one chosen earlier.
    UpdateData(true);
    if (m_strXmlLog.empty()) {
        ShowMessageBox(this, QStringLiteral("XML Log Path Invalid"));
        return;
    }
    // The desktop's handler for the file's type opens it. Where none is set (a bare server's
    // desktop, no xdg-open), a click that does nothing would look like a broken button.
    const QString path = QFileInfo(QString::fromStdString(m_strXmlLog)).absoluteFilePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ShowMessageBox(this,
                       QStringLiteral("No program is set to open XML files, so \u201C%1\u201D "
                                      "cannot be shown. Choose one in the desktop's settings.")
                           .arg(path));
}

void CConverterDlg::OnDownloadNow() {
    QDesktopServices::openUrl(QUrl(UrlSetting(DOWNLOAD_URL)));
}
