/*
 * Hands over to app::WinMain, whose result becomes the exit code.
 */
#include "app/application.h"

int main() {
    return app::WinMain();
}
