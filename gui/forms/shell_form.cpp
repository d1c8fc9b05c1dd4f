#include "gui/forms/shell_form.h"

namespace korvane {
namespace {

constexpr int kDesignWidth_px = 480;
constexpr int kDesignHeight_px = 320;

}  // namespace

TShellForm::TShellForm(const QString& object_name, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(object_name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(kDesignWidth_px, kDesignHeight_px);
}

}  // namespace korvane
