#pragma once
// The short labels the key-binding page shows for bound keys.
#include <string>

class InputFormatter {
public:
    // Never empty: "---" for NONE and for codes without a key.
    static std::string getKeyName(int key);
};

// The by-name tables of this file's classes; called from registerCore().
void reflectInputFormatter();
