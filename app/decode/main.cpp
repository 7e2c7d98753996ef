// aerotrace-decode: runs the station's intake and decoder over a recording.
int main() { return 0; }
