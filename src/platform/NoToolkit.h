#pragma once

// The toolkit of a backend whose system needs nothing started before the program's windows.
class TNoToolkit {
public:
    explicit TNoToolkit(char* /*argv*/[]) {}
};
