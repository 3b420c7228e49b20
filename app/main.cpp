#include "app/shell.h"

int main() {
    return app::Run();
}
