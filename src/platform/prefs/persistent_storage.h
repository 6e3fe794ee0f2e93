#pragma once
// Files that must outlive the program. On the desktop a finished write is on disk already. A
// web page keeps its files in memory, with the folder of stored settings mirrored into the
// browser's persistent storage (IndexedDB, mounted by the page before the game starts); after
// a write the mirror is brought up to date, in the background, one update at a time.
namespace ember {

void PersistWrittenFiles();

}  // namespace ember
