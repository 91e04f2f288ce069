#include "PlayComponents.h"

#include "Play.h"

void RegisterPlayComponents() {
    Play::Register();
}
