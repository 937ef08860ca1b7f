#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace kasomir::testfiles {

// Writes bytes to a file, replacing it; fails the test when it cannot.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The bytes of a file, empty when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file of `size` bytes that holds only `bytes` at its start, the rest a hole (a sparse file):
// as large as a damaged file may claim to be, without the disk space.
inline void writeSparseFile(const QString& path, const QByteArray& bytes, qint64 size)
{
    writeFile(path, bytes);
    QFile f(path);
    ASSERT_TRUE(f.resize(size)) << path.toStdString();
}

// The first bytes of a file.
inline QByteArray readStart(const QString& path, qint64 count)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(count) : QByteArray();
}

// Copies the files of one folder into another; fails the test when one cannot be copied.
inline void copyFolder(const QString& from, const QString& to)
{
    for (const QString& name : QDir(from).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name))) << name.toStdString();
}

} // namespace kasomir::testfiles
