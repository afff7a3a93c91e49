#ifndef TOOLS_PACKTOOL_PACKTOOL_H
#define TOOLS_PACKTOOL_PACKTOOL_H

#include <string>

// The commands of packtool. Each returns the process exit status (0 success)
// and writes its report to standard output, its errors to standard error.

// Packs every regular file under dir into out as "../_800/" + its path
// relative to dir, coded with the game title. out is replaced atomically.
int PackBuild(const std::string& out, const std::string& dir);

// Lists the records of a pack: name, plain size, coded length.
int PackList(const std::string& file);

// Decodes every entry and checks its size and checksum; names each failure.
int PackVerify(const std::string& file);

// Writes every entry below dir (the "../_800/" prefix dropped). Names that
// would leave dir are refused.
int PackExtract(const std::string& file, const std::string& dir);

// Prints a save-store file as key=value lines in file order, non-printable
// bytes, '\' and '=' in keys escaped as \xHH.
int DumpSave(const std::string& file);

// Writes a save-store file from key=value lines read from standard input, in
// the form DumpSave prints (\xHH for any byte; the first '=' ends the key).
// Lines without '=' are refused.
int WriteSave(const std::string& file);

#endif
