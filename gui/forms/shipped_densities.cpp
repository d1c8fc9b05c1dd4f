#include "gui/forms/shipped_densities.h"

#include <QFile>
#include <string>

namespace korvane {
namespace {

const char* const kResourcePath = ":/data/material-densities.dat";

}  // namespace

MaterialDensities ShippedMaterialDensities() {
    QFile file(kResourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        throw MaterialTableError(std::string("The built-in density table ") + kResourcePath +
                                 " is missing");
    }
    return MaterialDensities::Parse(file.readAll().toStdString());
}

}  // namespace korvane
