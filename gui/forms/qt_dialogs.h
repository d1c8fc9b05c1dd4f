#pragma once

#include "gui/forms/dialogs.h"

// The desktop's own message boxes, file dialogs and viewer.
namespace korvane {

class QtDialogs : public Dialogs {
public:
    void Inform(QWidget* parent, const QString& text) override;
    void ShowError(QWidget* parent, const QString& text) override;
    bool AskYesNo(QWidget* parent, const QString& text) override;
    Answer AskYesNoCancel(QWidget* parent, const QString& text) override;
    std::optional<QString> ChooseFileToOpen(QWidget* parent,
                                            const FileDialogRequest& request) override;
    QStringList ChooseFilesToOpen(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> ChooseFolder(QWidget* parent, const QString& title,
                                        const QString& start_folder) override;
    std::optional<QString> ChooseFileToSave(QWidget* parent,
                                            const FileDialogRequest& request) override;
    bool OpenHelpPage(const QString& path) override;
};

}  // namespace korvane
