// Linked with every object of one layer's library and nothing above it: a call into a layer the library
// does not depend on leaves an undefined symbol, and this program fails to link.
int main() {
    return 0;
}
