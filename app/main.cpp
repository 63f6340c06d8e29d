// Placeholder entry point until the program's flags and loops land.
int main() { return 0; }
