// A fresh folder under /tmp for the platform tests, removed with everything
// in it at the end.
#ifndef TESTS_PLATFORM_TEMPFOLDER_H
#define TESTS_PLATFORM_TEMPFOLDER_H

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/raintree-shell-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }
  void Touch(const std::string& name) const { std::ofstream(path_ + "/" + name) << "x"; }

 private:
  std::string path_;
};

#endif  // TESTS_PLATFORM_TEMPFOLDER_H
