#include "gui/run/element_list_labels.h"

namespace korvane {

std::string_view ElementListLabel(ElementList list) {
    switch (list) {
        case ElementList::StopCorre:
            return "stopping power correction";
        case ElementList::StrgCorre:
            return "straggling correction";
        case ElementList::ChExcEquili:
            return "equilibrium charge fraction";
        case ElementList::ChExcIni:
            return "initial charge fraction";
        case ElementList::ChExcCap:
            return "capture cross section";
        case ElementList::ChExcReg:
            return "charge exchange region";
        case ElementList::MassList:
            return "isotope mass";
    }
    return "value";
}

}  // namespace korvane
