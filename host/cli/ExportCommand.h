#pragma once
// `ferrovox export-program N FILE.fxp` and `ferrovox export-bank FILE.fxb`: the programs as the
// plug-in holds them, read through the interface, saved as VST program and bank files.

#include <string>
#include <vector>

class ExportCommand final
{
public:
    /// Runs `export-program` (bank false) or `export-bank` (bank true); returns the exit status.
    static int run(const std::vector<std::string>& arguments, bool bank);
};
