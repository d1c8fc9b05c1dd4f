#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;
class QToolButton;

// The program's own help window: the HTML help pages beside the program,
// with their links followed inside the window, and Back, Forward and
// Contents buttons.
namespace korvane {

class THelpForm : public QWidget {
    Q_OBJECT

public:
    explicit THelpForm(QWidget* parent = nullptr);

    // Shows the page (an HTML file) and brings the window to the front.
    // False, with the window left as it was, when the file does not exist.
    bool ShowPage(const QString& path);

    QTextBrowser& Browser() { return *browser_; }

private:
    QTextBrowser* browser_;
    QToolButton* back_;
    QToolButton* forward_;
    QToolButton* contents_;
    QString contents_page_;
};

}  // namespace korvane
