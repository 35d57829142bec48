#pragma once
// Cursor: the one record-set API, for local tables, views and temporary
// results. The base class does all navigation: record pointer, BOF/EOF,
// filter, order, locate/continue, seek, deleted rows. Subclasses keep the
// rows (a local table its records' bytes, decoded when a field is read; a
// view the server's values, packed; a MemCursor plain values) and store
// changes through the protected hooks (a local table writes every change to
// its file before the call returns; a view buffers a changed row and sends it
// when the pointer leaves it).
//
// Record numbers are physical (1-based) and stable while no pack or re-query
// happens. On an empty set the record number is 1 and EOF (and BOF) are true;
// past the last row the record number is recordCount() + 1. Reading a field at
// EOF gives the field's empty value.
#include "engine/field.h"
#include "engine/value.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Cursor;

// Read access to one row, handed to predicates and key functions so that
// they need not move the record pointer.
class Record {
public:
    Record(const Cursor &c, int row) : m_c(&c), m_row(row) {}
    Value value(int field) const;
    Value value(QStringView name) const; // throws ErrFieldNotFound
    int recno() const { return m_row + 1; }
    bool deleted() const;
    const Cursor &cursor() const { return *m_c; }

private:
    const Cursor *m_c;
    int m_row;
};

class Cursor {
public:
    using Predicate = std::function<bool(const Record &)>;
    using KeyFn = std::function<Value(const Record &)>;

    explicit Cursor(const QString &name = {}, FieldList fields = {});
    virtual ~Cursor();
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    // Name of the record set (table name, view name or result name).
    const QString &name() const { return m_name; }
    void setName(const QString &n) { m_name = n; }

    // Structure.
    const FieldList &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    int fieldIndex(QStringView name) const { return findField(m_fields, name); }
    int requireField(QStringView name) const; // throws ErrFieldNotFound

    // Counts: recordCount() is every record, deleted ones too; count() the
    // rows that are visible (not hidden as deleted, passing the filter).
    int recordCount() const { return storedCount(); }
    int count() const;

    // Position.
    int recno() const;
    bool bof() const { return m_bof || m_order.empty(); }
    bool eof() const { return m_pos >= int(m_order.size()); }
    void goTop();
    void goBottom();
    void go(int recno); // physical; ignores the filter like the engine's GO. Throws ErrEndOfFile when out of range
    void skip(int n = 1);

    // Data of the current row.
    Value value(int field) const;
    Value value(QStringView name) const;
    Record record() const { return Record(*this, currentRow()); }
    void replace(int field, const Value &v);
    void replace(QStringView name, const Value &v);
    void appendBlank();            // appends and moves onto the new row
    void deleteRecord();           // marks the current row deleted
    void recall();                 // clears the mark
    bool isDeleted() const;
    void zap();                    // removes every row
    void pack();                   // removes deleted rows for good

    // Filter: stays set through re-queries until cleared. text is what
    // filterText() reports (the condition as written).
    void setFilter(Predicate p, const QString &text = {});
    void clearFilter() { setFilter({}, {}); }
    const QString &filterText() const { return m_filterText; }
    bool hasFilter() const { return bool(m_filter); }
    // The filter itself, so that code that must look past it can set it
    // back as it was.
    const Predicate &filter() const { return m_filter; }

    // Order by a key kept in memory: texts in CP949 byte order, numbers by
    // value, dates by date, logicals false first. An empty key restores
    // record order. The pointer stays on its row.
    void setOrder(KeyFn key, const QString &text = {});
    void clearOrder() { setOrder({}, {}); }
    const QString &orderText() const { return m_orderText; }
    bool hasOrder() const { return bool(m_key); }
    // Seek on the current order: the first visible row whose key equals v
    // (a text key matches when it begins with v, as with exact comparison
    // off). Not found: EOF and false. Throws without an order.
    bool seek(const Value &v);

    // Locate from the top in the current order; continueLocate() goes on from
    // the row after the current one. Not found: EOF and false.
    bool locate(Predicate p);
    bool continueLocate();

    // Runs body on every visible row from the top (optionally only rows
    // passing p), the pointer on that row. Leaves the pointer at EOF.
    void scan(const std::function<void(Cursor &)> &body, Predicate p = {});
    // Runs f on every row not hidden as deleted, in record order, without
    // moving the pointer; the filter and the order play no part (totals
    // that apply their own conditions).
    void eachRow(const std::function<void(const Record &)> &f) const;

    // Re-reads the rows from the source; the pointer stands on the first
    // visible row afterwards, filter and order still apply. The base has no
    // source: it only repositions.
    virtual void requery();

    // Deleted rows are hidden from every cursor while this is on (the
    // station's start-up switches it on). Takes effect at once everywhere.
    static void setDeletedHidden(bool on);
    static bool deletedHidden();
    // This cursor alone shows its deleted rows while the station hides them
    // everywhere else (a picker's deleted-rows switch): its visibility,
    // counts, a grid's mark column over it and selectInto from it follow.
    void setShowsDeleted(bool on) { m_showsDeleted = on; }
    bool showsDeleted() const { return m_showsDeleted; }
    // Whether deleted rows are hidden from this cursor now.
    bool hidesDeleted() const { return deletedHidden() && !m_showsDeleted; }

    // Row access by physical index (0-based), for grids and copies. A field
    // is read (decoded) when asked for: valueAt() reads one, rowValues() all.
    Value valueAt(int row, int field) const { return storedValue(row, field); }
    QVector<Value> rowValues(int row) const;
    bool rowDeleted(int row) const { return storedDeleted(row); }
    int currentRow() const; // physical index, -1 at EOF
    bool rowVisible(int row) const;
    // Visible rows in the current order (physical indexes).
    std::vector<int> visibleRows() const;

protected:
    // Storage, kept by the subclass: the number of rows, a field of a row (as
    // stored; reading may throw for damaged data), the delete mark.
    virtual int storedCount() const = 0;
    virtual Value storedValue(int row, int field) const = 0;
    virtual bool storedDeleted(int row) const = 0;
    // Changes. Each stores its change (a local table has written it to its
    // file when the call returns) or throws with nothing changed. v is
    // already coerced to the field.
    virtual void storeValue(int row, int field, const Value &v) = 0;
    virtual void storeDeleted(int row, bool deleted) = 0;
    virtual void storeBlankRow() = 0; // one blank row at the end
    virtual void storeZap() = 0;
    // Removes the rows named (ascending); the others keep their order.
    virtual void storePack(const std::vector<int> &removedRows) = 0;

    // Called before the pointer leaves a row (views send a changed row here).
    virtual void leavingRow(int row) { Q_UNUSED(row) }
    // Around appendBlank(): before anything changes (a shared table takes its
    // append lock and adds the rows other handles appended meanwhile, then
    // calls rowsAdded()), and afterwards whether the append worked or not.
    virtual void beforeAppend() {}
    virtual void afterAppend() noexcept {}

    // For subclasses: the structure (before the rows are loaded).
    void setFields(FieldList f) { m_fields = std::move(f); }
    // For subclasses that changed their rows by themselves. rowsReset():
    // every row is new (a load or re-query); the pointer goes to the first
    // visible row. rowsAdded(): rows were added at the end (another handle's
    // appends, a bulk append); the pointer stays where it is (at EOF it stays
    // at EOF). rowReread(): a row's values changed (re-read from its source).
    // Each throws when the order's key cannot be computed for a row; the
    // order is whole all the same (that row sorts first).
    void rowsReset();
    void rowsAdded();
    void rowReread(int row);
    // Moves the pointer to a physical row without calling leavingRow.
    void placeOn(int row);

private:
    friend class Record;
    bool visible(int row) const;
    // The order of every row for key (record order without one). With
    // tolerant, a row whose key throws gets the lowest key and the first such
    // error is rethrown once the order is whole.
    void buildOrder(const KeyFn &key, std::vector<int> &order, std::vector<QByteArray> &keys, bool tolerant) const;
    void rebuildOrder();
    // Moves a row to the place of its key; placed: false for a row not yet
    // in its place (a new one).
    void resortRow(int row, bool placed = true);
    void moveTo(int pos);
    int firstVisibleFrom(int pos, int step) const;
    bool locateFrom(int pos);

    QString m_name;
    FieldList m_fields;
    std::vector<int> m_order;        // physical rows in key order (all rows)
    std::vector<QByteArray> m_keys;  // sort key per physical row (ordered cursors)
    int m_pos = 0;                   // index into m_order; == size() at EOF
    bool m_bof = false;
    Predicate m_filter;
    QString m_filterText;
    KeyFn m_key;
    QString m_orderText;
    Predicate m_locate;
    bool m_showsDeleted = false;
    // Expires with the cursor; CursorRef watches it.
    std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
    friend class CursorRef;
};

// A weak reference to a cursor, for controls and grids bound to a work
// area: it reads as nullptr once the cursor is gone (its area closed while
// the form still shows), so a late paint never reads freed memory.
class CursorRef {
public:
    CursorRef() = default;
    CursorRef(Cursor *c) : m_p(c), m_life(c ? std::weak_ptr<const int>(c->m_life) : std::weak_ptr<const int>()) {}
    Cursor *get() const { return m_p && !m_life.expired() ? m_p : nullptr; }
    operator Cursor *() const { return get(); }
    Cursor *operator->() const { return get(); }

private:
    Cursor *m_p = nullptr;
    std::weak_ptr<const int> m_life;
};

// A cursor with no storage behind it: temporary results and test fixtures.
// Its rows are plain values in memory.
class MemCursor : public Cursor {
public:
    using Cursor::Cursor;
    // Appends a row with the given values (coerced to the fields).
    void appendRow(const QVector<Value> &values);
    // Replaces every row at once (values coerced to the fields; missing
    // values blank); the pointer goes to the first visible row.
    void loadRows(const std::vector<QVector<Value>> &rows);

protected:
    // Rows whose values are in the fields' form already.
    void setRows(std::vector<QVector<Value>> rows);

    int storedCount() const override { return int(m_rows.size()); }
    Value storedValue(int row, int field) const override { return m_rows[size_t(row)].values[field]; }
    bool storedDeleted(int row) const override { return m_rows[size_t(row)].deleted; }
    void storeValue(int row, int field, const Value &v) override { m_rows[size_t(row)].values[field] = v; }
    void storeDeleted(int row, bool deleted) override { m_rows[size_t(row)].deleted = deleted; }
    void storeBlankRow() override;
    void storeZap() override { m_rows.clear(); }
    void storePack(const std::vector<int> &removedRows) override;

private:
    struct Row {
        QVector<Value> values;
        bool deleted = false;
    };
    std::vector<Row> m_rows;
};

// Bytes that sort a value in the engine's index order (used by ordered
// cursors and by selectInto).
QByteArray indexKeyBytes(const Value &v);

} // namespace eng
