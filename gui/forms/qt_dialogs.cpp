#include "gui/forms/qt_dialogs.h"

#include "gui/forms/help_window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace korvane {
namespace {

// Message boxes carry the program's name as their title.
const char* const kMessageTitle = "Korvane";

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                                     QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.default_suffix);
    if (!request.file_name.isEmpty()) dialog.selectFile(request.file_name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

}  // namespace

void QtDialogs::Inform(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, kMessageTitle, text);
}

void QtDialogs::ShowError(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, kMessageTitle, text);
}

bool QtDialogs::AskYesNo(QWidget* parent, const QString& text) {
    return QMessageBox::warning(parent, kMessageTitle, text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

Answer QtDialogs::AskYesNoCancel(QWidget* parent, const QString& text) {
    switch (QMessageBox::question(parent, kMessageTitle, text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Yes)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

Answer QtDialogs::AskSaveDiscardCancel(QWidget* parent, const QString& text) {
    switch (QMessageBox::question(parent, kMessageTitle, text,
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                  QMessageBox::Save)) {
        case QMessageBox::Save:
            return Answer::Yes;
        case QMessageBox::Discard:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

std::optional<QString> QtDialogs::ChooseFileToOpen(QWidget* parent,
                                                   const FileDialogRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QStringList QtDialogs::ChooseFilesToOpen(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(request.filters);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

std::optional<QString> QtDialogs::ChooseFolder(QWidget* parent, const QString& title,
                                               const QString& start_folder) {
    const QString folder = QFileDialog::getExistingDirectory(parent, title, start_folder);
    if (folder.isEmpty()) return std::nullopt;
    return folder;
}

std::optional<QString> QtDialogs::ChooseFileToSave(QWidget* parent,
                                                   const FileDialogRequest& request) {
    return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

std::optional<SaveChoice> QtDialogs::ChooseFileAndTypeToSave(QWidget* parent,
                                                             const FileDialogRequest& request) {
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilters(request.filters);
    if (!request.file_name.isEmpty()) dialog.selectFile(request.file_name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return SaveChoice{.file = dialog.selectedFiles().front(),
                      .filter = dialog.selectedNameFilter()};
}

QtDialogs::QtDialogs() = default;
QtDialogs::~QtDialogs() = default;

bool QtDialogs::OpenHelpPage(const QString& path) {
    if (!QFileInfo::exists(path)) return false;
    if (!help_window_) help_window_ = std::make_unique<THelpForm>();
    return help_window_->ShowPage(path);
}

}  // namespace korvane
