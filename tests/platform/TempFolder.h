// A fresh folder under /tmp for the platform tests, removed with everything
// in it at the end.
#ifndef TESTS_PLATFORM_TEMPFOLDER_H
#define TESTS_PLATFORM_TEMPFOLDER_H

#include <fstream>
#include <string>

#include "TestKit.h"

class TempFolder : public testkit::ScratchDir {
public:
    const std::string& path() const { return Path(); }
    void Touch(const std::string& name) const { std::ofstream(File(name)) << "x"; }
};

#endif  // TESTS_PLATFORM_TEMPFOLDER_H
