#pragma once
// WorkAreas: the station's numbered work areas, each holding one open record
// set under an alias. One set per station for the whole run (the station
// owns it); code names its cursor explicitly (areas.area("chul_yejung")),
// and the "selected area" is kept as the state that programs acting on the
// selected area read.
#include "engine/cursor.h"

#include <QString>
#include <map>
#include <memory>

namespace eng {

class LocalTable;

class WorkAreas {
public:
    static constexpr int kMaxArea = 32767;

    WorkAreas();
    ~WorkAreas();
    WorkAreas(const WorkAreas &) = delete;
    WorkAreas &operator=(const WorkAreas &) = delete;

    // Opens cursor in area (0: the next free area) under alias (empty: the
    // cursor's name). A cursor already in that area is closed first. Throws
    // ErrFileInUse when another area uses the alias, ErrAliasNotFound for an
    // area out of range. Returns the area number. Does not change the
    // selected area.
    int open(int area, std::unique_ptr<Cursor> cursor, const QString &alias = {});
    // USE path IN area ALIAS alias [EXCLUSIVE]: opens a local table (see
    // LocalTable::open) and puts it in the area (0: the next free one). The
    // area keeps what it had when the open fails.
    LocalTable &useTable(int area, const QString &path, const QString &alias = {}, bool exclusive = false);

    // Closes the area (no-op when empty); the selected area stays selected.
    void close(int area);
    void close(const QString &alias);
    void closeAll();

    // The cursor of an area by number or alias (alias without regard to
    // case). Throws ErrAliasNotFound when nothing is open there.
    Cursor &area(int number) const;
    Cursor &area(const QString &alias) const;
    // nullptr when nothing is open.
    Cursor *find(int number) const;
    Cursor *find(const QString &alias) const;
    bool isOpen(int number) const { return find(number) != nullptr; }

    // Area number of an alias, 0 when none; alias of an area, empty when none.
    int number(const QString &alias) const;
    QString alias(int number) const;

    // SELECT n / SELECT alias: makes it the selected area. Selecting an empty
    // area by number is allowed (as the engine did); an unknown alias throws
    // ErrAliasNotFound. SELECT 0 selects the next free area.
    void select(int number);
    void select(const QString &alias);
    int selected() const { return m_selected; }
    // The cursor of the selected area; throws ErrAliasNotFound when empty.
    Cursor &current() const;
    Cursor *currentOrNull() const { return find(m_selected); }

    // The lowest area number with nothing open.
    int nextFree() const;
    // The numbers of the areas with something open, in ascending order.
    QList<int> openAreas() const;

private:
    struct Entry {
        std::unique_ptr<Cursor> cursor;
        QString alias;
    };
    std::map<int, Entry> m_areas;
    int m_selected = 1;
};

} // namespace eng
