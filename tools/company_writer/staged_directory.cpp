/*
 * Builds a directory under a hidden sibling name and swaps it for the target by renaming. The
 * constructor checks the target and makes the sibling, the caller fills it, and Commit() moves the
 * old target aside, the new directory in, and only then deletes the old one. Until committed_ is
 * set, the destructor removes whatever was staged, so an exception on the way needs no other
 * clean-up.
 */
#include "company_writer/staged_directory.h"

#include <unistd.h>

#include <string>
#include <system_error>

#include "company_writer/writer_error.h"

namespace corvant {
namespace fs = std::filesystem;
namespace {

bool IsEmptyDirectory(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec) && fs::is_empty(dir, ec) && !ec;
}

}  // namespace

StagedDirectory::StagedDirectory(fs::path target, bool force) : target_(std::move(target)) {
  if (target_.empty()) throw WriterError("no target directory given");
  if (!target_.has_filename()) target_ = target_.parent_path();  // "dir/" names dir
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as an existing target too.
  const bool exists = fs::exists(fs::symlink_status(target_, ec));
  if (exists && !force) {
    if (!fs::is_directory(target_, ec)) {
      throw WriterError(target_.string() + " exists and is not a directory (use --force to replace it)");
    }
    if (!IsEmptyDirectory(target_)) {
      throw WriterError(target_.string() + " is not empty (use --force to replace it)");
    }
  }
  const fs::path parent = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  if (!fs::is_directory(parent, ec)) {
    throw WriterError("the parent directory " + parent.string() + " does not exist");
  }
  // A name of our own beside the target, so the final rename stays on one file system.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    fs::path candidate = parent / ("." + target_.filename().string() + ".writing-" +
                                   std::to_string(::getpid()) + "-" + std::to_string(attempt));
    // Returns false without an error when that directory already exists, so the next number is
    // tried and the files in it are left alone.
    if (fs::create_directory(candidate, ec)) {
      staging_ = candidate;
      return;
    }
    if (ec && ec != std::errc::file_exists) break;
  }
  throw WriterError("cannot create a temporary directory beside " + target_.string() +
                    (ec ? ": " + ec.message() : std::string()));
}

StagedDirectory::~StagedDirectory() {
  if (!committed_ && !staging_.empty()) {
    std::error_code ec;
    fs::remove_all(staging_, ec);
  }
}

void StagedDirectory::Commit() {
  if (committed_) return;
  std::error_code ec;
  fs::path old;
  if (fs::exists(fs::symlink_status(target_, ec))) {
    // Keep the old directory until the new one is in place, so a failed rename loses nothing.
    old = staging_;
    old += ".old";
    fs::rename(target_, old, ec);
    if (ec) throw WriterError("cannot move " + target_.string() + " aside: " + ec.message());
  }
  fs::rename(staging_, target_, ec);
  if (ec) {
    std::error_code restore;
    // The old directory goes back to its name; the staged one is left for the destructor to
    // remove.
    if (!old.empty()) fs::rename(old, target_, restore);
    throw WriterError("cannot move the new company into " + target_.string() + ": " + ec.message());
  }
  committed_ = true;
  // The new company is already in place, so a failure to delete the old one is not reported.
  if (!old.empty()) fs::remove_all(old, ec);
}

}  // namespace corvant
