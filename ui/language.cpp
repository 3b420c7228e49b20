#include "ui/language.h"

const char* TextFace() {
    return Text("font.text");
}
