#include "gui/app/guarded_application.h"

#include <QMessageBox>
#include <exception>

namespace korvane {
namespace {

// Exit status when an error ended the program.
constexpr int kFailureExitCode = 1;

}  // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowFatalError(QString::fromUtf8(error.what()));
        exit(kFailureExitCode);
        return false;
    }
}

void ShowFatalError(const QString& text) {
    QMessageBox::critical(nullptr, "Korvane", text);
}

}  // namespace korvane
