// Things that are no regular file, planted where a side file goes, as anyone who may write a
// shared folder can; and what stands at a path, to tell afterwards that it was left alone.
#pragma once

#include <QString>

namespace testenv {

enum class Kind { Pipe, Folder, Link, Socket, Device };
const char* KindName(Kind k); // "named pipe", "folder"...

// Puts a thing of the kind at path; a link points at linkTo, else at a regular file of someone's
// elsewhere. False where this kind cannot be made (a device node needs the privilege to make one).
bool Plant(Kind k, const QString& path, const QString& linkTo = {});

// What the thing at path is: its kind, identity, size and last change, what a link points at
// and what that holds, what a folder holds. The same text afterwards means it was neither
// replaced, written through nor removed.
QString Snapshot(const QString& path);

} // namespace testenv
