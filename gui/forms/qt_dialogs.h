#pragma once

#include <memory>

#include "gui/forms/dialogs.h"

// The desktop's own message boxes, file dialogs and viewer.
namespace korvane {

class THelpForm;

class QtDialogs : public Dialogs {
public:
    QtDialogs();
    ~QtDialogs() override;

    void Inform(QWidget* parent, const QString& text) override;
    void ShowError(QWidget* parent, const QString& text) override;
    bool AskYesNo(QWidget* parent, const QString& text) override;
    Answer AskYesNoCancel(QWidget* parent, const QString& text) override;
    Answer AskSaveDiscardCancel(QWidget* parent, const QString& text) override;
    std::optional<QString> ChooseFileToOpen(QWidget* parent,
                                            const FileDialogRequest& request) override;
    QStringList ChooseFilesToOpen(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                        const QString& start_folder) override;
    std::optional<QString> ChooseFileToSave(QWidget* parent,
                                            const FileDialogRequest& request) override;
    std::optional<SaveChoice> ChooseFileAndTypeToSave(QWidget* parent,
                                                      const FileDialogRequest& request) override;
    // Shows the page in the program's own help window.
    bool OpenHelpPage(const QString& path) override;

    // The help window, made when a page is first shown.
    THelpForm* HelpWindow() const { return help_window_.get(); }

private:
    std::unique_ptr<THelpForm> help_window_;
};

}  // namespace korvane
