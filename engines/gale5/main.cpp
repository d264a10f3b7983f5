// Gale5, the site wind engine.
int main() { return 0; }
