#pragma once

#include <QIcon>
#include <QPixmap>

// The program's icon: an ion beam scattered back from a layered sample.
namespace korvane {

QPixmap ProgramIconPixmap(int size_px);
QIcon ProgramIcon();

}  // namespace korvane
