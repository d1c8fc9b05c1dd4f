#include "gui/forms/program_icon.h"

#include <QPainter>
#include <QSvgRenderer>

namespace korvane {
namespace {

// 64 by 64 units: incident beam from the left, a three-layer sample on the
// right, the scattered ion leaving down to the left.
constexpr char kIconSvg[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
  <rect x="1" y="1" width="62" height="62" rx="10" fill="#1f3b63"/>
  <rect x="38" y="8" width="6" height="48" fill="#e8c45c"/>
  <rect x="44" y="8" width="6" height="48" fill="#9aa7b8"/>
  <rect x="50" y="8" width="8" height="48" fill="#6d7b8f"/>
  <line x1="6" y1="26" x2="37" y2="26" stroke="#ffffff" stroke-width="3"/>
  <polygon points="37,26 30,22 30,30" fill="#ffffff"/>
  <line x1="37" y1="27" x2="10" y2="52" stroke="#ff6b57" stroke-width="3"/>
  <polygon points="10,52 13,44 18,49" fill="#ff6b57"/>
</svg>)svg";

constexpr int kIconSizes_px[] = {16, 32, 48, 64, 128};

}  // namespace

QPixmap ProgramIconPixmap(int size_px) {
    QPixmap pixmap(size_px, size_px);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer{QByteArray(kIconSvg)};
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size_px : kIconSizes_px) icon.addPixmap(ProgramIconPixmap(size_px));
    return icon;
}

}  // namespace korvane
