// SDL_main.h gives the program the entry point its system expects (WinMain with UTF-8 arguments on Windows).
#include <SDL_main.h>

#include "app/shell.h"

int main(int argc, char** argv) {
    return app::Run(argc, argv);
}
