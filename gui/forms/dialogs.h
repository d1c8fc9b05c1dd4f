#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Everything the windows ask of the user through the desktop: message boxes,
// file dialogs and the help viewer. The windows talk to this interface only,
// so that a scripted stand-in can answer in place of the user.
namespace korvane {

struct FileDialogRequest {
    QString title;
    QString default_suffix;  // added when the user types a name without one ("mei")
    QString file_name;       // the name proposed ("*.mei", "Korvane.mei")
    QString folder;          // where the dialog starts
    QStringList filters;     // Qt name filters, the first one selected
};

enum class Answer { Yes, No, Cancel };

// A file chosen in a save dialog and the filter (file type) selected there.
struct SaveChoice {
    QString file;
    QString filter;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A plain message with an OK button.
    virtual void Inform(QWidget* parent, const QString& text) = 0;
    // An action could not be done; the text says why.
    virtual void ShowError(QWidget* parent, const QString& text) = 0;
    // A warning with Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& text) = 0;
    // A confirmation with Yes, No and Cancel.
    virtual Answer AskYesNoCancel(QWidget* parent, const QString& text) = 0;
    // Unsaved changes are about to be replaced: Save (Yes), Discard (No) or
    // Cancel.
    virtual Answer AskSaveDiscardCancel(QWidget* parent, const QString& text) = 0;

    // The chosen file, or nothing when the user cancelled.
    virtual std::optional<QString> ChooseFileToOpen(QWidget* parent,
                                                    const FileDialogRequest& request) = 0;
    // Several existing files chosen at once, in the order the dialog returns
    // them; empty when the user cancelled.
    virtual QStringList ChooseFilesToOpen(QWidget* parent, const FileDialogRequest& request) = 0;
    // The chosen folder, or nothing when the user cancelled.
    virtual std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                                const QString& start_folder) = 0;
    // The chosen file; the dialog itself never asks about replacing a file.
    virtual std::optional<QString> ChooseFileToSave(QWidget* parent,
                                                    const FileDialogRequest& request) = 0;
    // The same, with the filter selected when the file was chosen (the
    // name as typed, no suffix added).
    virtual std::optional<SaveChoice> ChooseFileAndTypeToSave(QWidget* parent,
                                                              const FileDialogRequest& request) = 0;

    // Shows a help page in the program's help window; false when the page
    // cannot be shown.
    virtual bool OpenHelpPage(const QString& path) = 0;
};

}  // namespace korvane
