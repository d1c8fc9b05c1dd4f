#pragma once

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "gui/forms/dialogs.h"

namespace korvane::testing {

// Answers the windows' questions from a script and records everything they
// tell the user.
class ScriptedDialogs : public Dialogs {
public:
    void Inform(QWidget*, const QString& text) override { informed.push_back(text); }
    void ShowError(QWidget*, const QString& text) override { errors.push_back(text); }

    bool AskYesNo(QWidget*, const QString& text) override {
        questions.push_back(text);
        return NextAnswer(Answer::No) == Answer::Yes;
    }
    Answer AskYesNoCancel(QWidget*, const QString& text) override {
        questions.push_back(text);
        return NextAnswer(Answer::Cancel);
    }
    Answer AskSaveDiscardCancel(QWidget*, const QString& text) override {
        questions.push_back(text);
        return NextAnswer(Answer::Cancel);
    }

    std::optional<QString> ChooseFileToOpen(QWidget*, const FileDialogRequest& request) override {
        open_requests.push_back(request);
        return NextFile();
    }
    QStringList ChooseFilesToOpen(QWidget*, const FileDialogRequest& request) override {
        open_requests.push_back(request);
        if (file_lists.empty()) return {};
        QStringList chosen = file_lists.front();
        file_lists.pop_front();
        return chosen;
    }
    std::optional<QString> ChooseFolder(QWidget*, const QString& title,
                                        const QString& start_folder) override {
        folder_requests.push_back({.title = title,
                                   .default_suffix = {},
                                   .file_name = {},
                                   .folder = start_folder,
                                   .filters = {}});
        return NextFile();
    }
    std::optional<QString> ChooseFileToSave(QWidget*, const FileDialogRequest& request) override {
        save_requests.push_back(request);
        return NextFile();
    }

    // The next file of the script, with the next filter of `save_filters`
    // (none: the request's first filter, as a dialog selects it).
    std::optional<SaveChoice> ChooseFileAndTypeToSave(QWidget*,
                                                      const FileDialogRequest& request) override {
        save_requests.push_back(request);
        const std::optional<QString> file = NextFile();
        if (!file) return std::nullopt;
        QString filter = request.filters.value(0);
        if (!save_filters.empty()) {
            filter = save_filters.front();
            save_filters.pop_front();
        }
        return SaveChoice{.file = *file, .filter = filter};
    }

    bool OpenHelpPage(const QString& path) override {
        help_pages.push_back(path);
        return help_viewer_available;
    }

    // The script: answers to questions and files chosen in dialogs, in order.
    // An empty script answers the cautious way (No, Cancel, no file).
    std::deque<Answer> answers;
    std::deque<std::optional<QString>> files;  // also the folders chosen
    std::deque<QStringList> file_lists;        // several files chosen at once
    std::deque<QString> save_filters;          // filters selected in save dialogs
    bool help_viewer_available = true;

    QStringList informed;
    QStringList errors;
    QStringList questions;
    QStringList help_pages;
    std::vector<FileDialogRequest> open_requests;
    std::vector<FileDialogRequest> save_requests;
    std::vector<FileDialogRequest> folder_requests;  // title and start folder

private:
    Answer NextAnswer(Answer otherwise) {
        if (answers.empty()) return otherwise;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<QString> NextFile() {
        std::optional<QString> file;
        if (files.empty()) return file;
        file.swap(files.front());
        files.pop_front();
        return file;
    }
};

}  // namespace korvane::testing
