#pragma once

#include <QApplication>

// The Qt application object of the program. An exception that escapes an
// event handler is shown in a message box and ends the event loop, instead
// of tearing through Qt.
namespace korvane {

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The program's standard box for an error that ends it.
void ShowFatalError(const QString& text);

}  // namespace korvane
