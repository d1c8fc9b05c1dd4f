#include "gui/forms/help_window.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace korvane {
namespace {

constexpr int kDesignWidth_px = 720;
constexpr int kDesignHeight_px = 640;
// The contents page lies beside every other page: "<program>.html".
const char* const kPageNameSeparator = "-";

QString ContentsPageBeside(const QString& page) {
    const QFileInfo info(page);
    const QString program = info.completeBaseName().section(kPageNameSeparator, 0, 0);
    return info.absoluteDir().filePath(program + ".html");
}

}  // namespace

THelpForm::THelpForm(QWidget* parent)
    : QWidget(parent, Qt::Window),
      browser_(new QTextBrowser(this)),
      back_(new QToolButton(this)),
      forward_(new QToolButton(this)),
      contents_(new QToolButton(this)) {
    setObjectName("HelpForm");
    setWindowTitle("Korvane Help");
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_->setObjectName("HelpBrowser");
    browser_->setOpenExternalLinks(true);
    back_->setText("Back");
    forward_->setText("Forward");
    contents_->setText("Contents");
    back_->setObjectName("HelpBack");
    forward_->setObjectName("HelpForward");
    contents_->setObjectName("HelpContents");
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    connect(contents_, &QToolButton::clicked, this, [this] { ShowPage(contents_page_); });
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(browser_->documentTitle()); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(contents_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);
    resize(kDesignWidth_px, kDesignHeight_px);
}

bool THelpForm::ShowPage(const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    contents_page_ = ContentsPageBeside(path);
    browser_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    show();
    raise();
    activateWindow();
    return true;
}

}  // namespace korvane
