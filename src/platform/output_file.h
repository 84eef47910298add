// The one way every program writes a file. Three promises: no output is
// ever the input data file (compared by device and inode, so a link or a
// second name for it is caught too); a whole-file output (a picture, a data
// export, a rendered report) appears complete or not at all, because it is
// written to a temporary file in the same folder and renamed over its name
// only when complete (a reader never sees half of it, and a full disk leaves
// the old file as it was); and every failure says what failed and why. The
// report file itself, which grows while the run goes on, is locked instead
// (platform/files.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/files.h"

namespace slab {

// Descriptors 0-2 that are closed are opened on /dev/null, so no file the
// program opens later lands on one of them (and receives screen text or
// error messages); a broken pipe becomes a write error instead of killing
// the run; interrupt and termination signals clean up before the program
// dies of them. The first thing every main() does.
void prepareProcess();

// Throws RunError when `path` names the file `input` identifies: "the WHAT
// 'PATH' is the input data file; give it another name" (or its role).
void refuseInputFile(const std::string& path, const FileIdentity* input, std::string_view what);

// A whole file, written to a temporary file beside `path` and renamed over
// it by commit(). "-" is standard output, written as it comes. `what` names
// the file in messages ("picture file"). A link is followed, so the file it
// points to is replaced and the link stays. Every failure throws RunError
// with the reason; the temporary file is removed when the output is
// abandoned (destroyed before commit, or a signal ends the program).
class AtomicOutput : public ByteSink {
 public:
  AtomicOutput(std::string path, const FileIdentity* input, std::string_view what);
  ~AtomicOutput() override;
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  void write(std::string_view bytes) override;
  void flush() override;
  // Everything written, on disk, under its name. Called once.
  void commit();

  const std::string& path() const { return path_; }

 private:
  void fail(std::string_view action);
  void abandon();

  std::string path_;    // as given, for messages
  std::string target_;  // the name the file takes (a link followed)
  std::string what_;
  std::string temporary_;
  int fd_ = -1;
  int slot_ = -1;  // the temporary's entry in the signal cleanup table
  bool toStandardOutput_ = false;
  std::string buffer_;
};

// The same in one call.
void writeWholeFile(const std::string& path, std::string_view contents, const FileIdentity* input,
                    std::string_view what);

}  // namespace slab
