#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/forms/start_up_context.h"

namespace korvane::testing {

// A program folder, a start folder and a temporary folder of the system,
// all inside one fresh folder that goes away with the fixture.
class ProgramFolders {
public:
    ProgramFolders() {
        std::filesystem::create_directories(Program());
        std::filesystem::create_directories(Start());
        std::filesystem::create_directories(Temporary());
    }

    std::filesystem::path Root() const { return root_.path().toStdString(); }
    std::filesystem::path Program() const { return Root() / "program"; }
    std::filesystem::path Start() const { return Root() / "start"; }
    std::filesystem::path Temporary() const { return Root() / "tmp"; }
    std::filesystem::path DefaultFile() const { return Program() / "Korvane.mei"; }

    StartUpContext Context(std::vector<std::string> arguments = {},
                           QLocale locale = QLocale::c()) const {
        return {.program_file = Program() / "Korvane",
                .arguments = std::move(arguments),
                .start_folder = Start(),
                .temporary_folder = Temporary(),
                .system_locale = locale};
    }

private:
    QTemporaryDir root_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

inline QString ToText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

template <typename Widget>
Widget* Find(const QObject& window, const char* name) {
    auto* found = window.findChild<Widget*>(name);
    if (!found) qFatal("no child named %s", name);
    return found;
}

inline QLineEdit* Edit(const QObject& window, const char* name) {
    return Find<QLineEdit>(window, name);
}

inline QString Text(const QObject& window, const char* name) {
    return Edit(window, name)->text();
}

// Replaces an edit's text the way a user does, then commits it with Enter.
inline void TypeAndEnter(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

inline void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

}  // namespace korvane::testing
