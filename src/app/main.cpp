// The game's entry point. It takes no arguments: the display mode is chosen in
// the menu and all data comes from the working directory.
int main() {
    return 0;
}
