/*
 * Lets a maintainer edit a table's field list in a modal grid and rebuilds the table to match.
 * editTableStructure() holds the table exclusively while the dialog is open, closes it, and calls
 * changeTableStructure() if the list came back different. That function fills a new table under a
 * temporary name in the same folder, then swaps the files by renaming. The dialog works on an
 * in-memory cursor, so nothing on disk changes until it has closed.
 */
#include "common/structure_editor.h"

#include "engine/dbf_format.h"
#include "engine/error.h"
#include "engine/local_table.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace st {

namespace {

// The field list as a record set, one row per field.
eng::FieldList listFields()
{
    // The order of these columns matters: the constructor appends rows in it, and fieldsOf() reads
    // the values by index 0 to 3.
    return {{QStringLiteral("FIELD_NAME"), 'C', 10, 0},
            {QStringLiteral("FIELD_TYPE"), 'C', 1, 0},
            {QStringLiteral("FIELD_LEN"), 'N', 3, 0},
            {QStringLiteral("FIELD_DEC"), 'N', 3, 0}};
}

eng::FieldList fieldsOf(const eng::Cursor &list)
{
    eng::FieldList out;
    for (int row : list.visibleRows()) {
        const QString name = list.valueAt(row, 0).toText().trimmed();
        const QString type = list.valueAt(row, 1).toText().trimmed().toUpper();
        if (name.isEmpty() && type.isEmpty())
            continue; // a row added and left blank
        // A named row without a type becomes a character field. A row with a type but no name is
        // kept, so that makeHeader() gets to judge it.
        out << eng::FieldDef{name, type.isEmpty() ? 'C' : type.at(0).toLatin1(), int(list.valueAt(row, 2).toNumber()),
                             int(list.valueAt(row, 3).toNumber())};
    }
    return out;
}

// The class has Q_OBJECT inside a .cpp file, so the .moc include at the end of the file must stay.
class StructureForm : public ui::Form {
    Q_OBJECT
public:
    StructureForm(const eng::FieldList &fields, const QString &title, QWidget *parent)
        : ui::Form(QStringLiteral("structure"), parent)
        , m_list(QStringLiteral("fields"), listFields())
    {
        setWindowTitle(QStringLiteral("필드수정 - %1").arg(title));
        for (const eng::FieldDef &f : fields)
            m_list.appendRow({f.name, QString(QChar::fromLatin1(f.type)), f.width, f.decimals});
        m_list.goTop();
        m_grid = new ui::Grid(QStringLiteral("grid1"), this);
        m_grid->setRecordSource(&m_list);
        m_grid->setColumns({
            {.name = QStringLiteral("Column1"), .header = QStringLiteral("필드 이름"), .field = QStringLiteral("FIELD_NAME"), .width = 120, .readOnly = false},
            {.name = QStringLiteral("Column2"), .header = QStringLiteral("형식"), .field = QStringLiteral("FIELD_TYPE"), .width = 50, .readOnly = false},
            {.name = QStringLiteral("Column3"), .header = QStringLiteral("폭"), .field = QStringLiteral("FIELD_LEN"), .width = 60, .readOnly = false},
            {.name = QStringLiteral("Column4"), .header = QStringLiteral("소수"), .field = QStringLiteral("FIELD_DEC"), .width = 60, .readOnly = false},
        });
        m_grid->setGeometry(8, 8, 330, 360);
        auto *note = new ui::Label(QStringLiteral("Label1"),
                                   QStringLiteral("형식: C 문자, N 숫자, D 날짜, L 논리, M 메모\r"
                                                  "이름이 같은 필드의 자료가 옮겨집니다."),
                                   this);
        note->setText(ui::boxText(note->text()));
        note->setGeometry(8, 372, 330, 36);
        const char16_t *captions[] = {u"추가", u"삭제", u"확인", u"취소"};
        for (int i = 0; i < 4; ++i) {
            auto *b = new ui::CommandButton(QStringLiteral("Command%1").arg(i + 1), QString::fromUtf16(captions[i]), this);
            // Four buttons 84 apart start at 8, 92, 176 and 260; the last ends at 338, level with
            // the grid's right edge. Their order must match Command1 to Command4 in _exe().
            b->setGeometry(8 + i * 84, 412, 78, 28);
        }
        setFixedSize(346, 448);
    }

    void _exe(const QString &button) override
    {
        if (button == QLatin1String("Command1")) {
            m_list.goBottom();
            m_list.appendBlank();
            m_grid->refresh();
            m_grid->setActiveColumn(1);
            m_grid->setFocus();
        } else if (button == QLatin1String("Command2")) {
            if (!m_list.eof()) {
                m_list.deleteRecord();
                // Moves off the deleted row to the next one, or back to the last when there is
                // none, so that the grid keeps a current row.
                m_list.skip(1);
                if (m_list.eof())
                    m_list.goBottom();
            }
            m_grid->refresh();
        } else if (button == QLatin1String("Command3")) {
            const eng::FieldList f = fieldsOf(m_list);
            try {
                // Called for its checks alone, the header it builds is dropped. If it throws,
                // result stays unset and the dialog stays open for correction.
                eng::dbf::makeHeader(f);
            } catch (const eng::EngineError &e) {
                ui::messagebox(e.message(), ui::MB::OK | ui::MB::Exclamation, QStringLiteral("필드수정"));
                return;
            }
            // Set before release(), because editFieldList() reads it once the dialog closes. No
            // other path sets it, so Command4 and escape() leave it empty, which means cancelled.
            result = f;
            release();
        } else if (button == QLatin1String("Command4")) {
            release();
        }
    }

    void escape() override { release(); }

    std::optional<eng::FieldList> result;

private:
    eng::MemCursor m_list;
    ui::Grid *m_grid;
};

// A temporary name in the table's own folder: for car.dbf the tag "new" gives ~car.new.dbf.
// Staying in one folder lets the later swap be plain renames.
QString sibling(const QString &path, const QString &tag)
{
    const QFileInfo fi(path);
    return fi.absolutePath() + QStringLiteral("/~") + fi.completeBaseName() + QLatin1Char('.') + tag + QLatin1Char('.')
           + fi.suffix();
}

// The memo files that exist for a table path.
QStringList memoFilesOf(const QString &table)
{
    QStringList out;
    for (eng::dbf::MemoKind k : {eng::dbf::MemoKind::Fpt, eng::dbf::MemoKind::Dbt}) {
        const QString m = eng::dbf::memoPathFor(table, k);
        if (QFileInfo::exists(m))
            out << m;
    }
    return out;
}

void renameOrThrow(const QString &from, const QString &to, const QString &stmt)
{
    // QFile::rename() does not overwrite, so a leftover target has to go first. If it cannot be
    // removed, the rename fails and throws.
    QFile::remove(to);
    if (!QFile::rename(from, to))
        throw eng::EngineError(eng::ErrFileAccess, QStringLiteral("%1 을(를) %2 (으)로 바꿀 수 없습니다").arg(from, to), stmt);
}

} // namespace

std::optional<eng::FieldList> editFieldList(const eng::FieldList &fields, const QString &title, QWidget *parent)
{
    auto *f = new StructureForm(fields, title, parent);
    // Becomes null if the form is deleted while showModal() runs, so the code after it can tell
    // whether f may still be used.
    QPointer<StructureForm> self(f);
    std::optional<eng::FieldList> out;
    // Takes the result while the form still exists. The lambda holds out by reference, so this
    // relies on showModal() not returning before the dialog is done.
    QObject::connect(f, &QDialog::finished, f, [&out, f] { out = f->result; });
    f->showModal();
    if (self) {
        out = self->result;
        self->release();
    }
    return out;
}

bool sameStructure(const eng::FieldList &a, const eng::FieldList &b)
{
    if (a.size() != b.size())
        return false;
    // Compares position by position, so the same fields in another order count as a different
    // structure and lead to a rebuild.
    for (int i = 0; i < a.size(); ++i)
        if (a[i].name.compare(b[i].name, Qt::CaseInsensitive) != 0 || a[i].type != b[i].type || a[i].width != b[i].width
            || a[i].decimals != b[i].decimals)
            return false;
    return true;
}

void changeTableStructure(const QString &pathIn, const eng::FieldList &fields)
{
    const QString path = eng::LocalTable::tablePath(pathIn);
    const QString stmt = QStringLiteral("MODIFY STRUCTURE %1").arg(path);
    const QString fresh = sibling(path, QStringLiteral("new"));
    const QString backup = sibling(path, QStringLiteral("old"));
    {
        // The block ends this handle's life before the renaming below, which needs the file
        // closed.
        eng::LocalTable old(path, eng::LocalTable::Mode::Exclusive);
        // Every record moves, deleted ones too, and keeps its mark.
        old.setShowsDeleted(true);
        eng::LocalTable::create(fresh, fields);
        try {
            eng::LocalTable t(fresh, eng::LocalTable::Mode::Exclusive);
            t.appendFrom(old);
            // Relies on appendFrom() keeping the record order. rowDeleted() counts from 0 and go()
            // from 1, so old row 0 is record 1 of the new table.
            for (int r = 0; r < old.recordCount(); ++r)
                if (old.rowDeleted(r)) {
                    t.go(r + 1);
                    t.deleteRecord();
                }
            // Closed inside the try, so that an error on closing also removes the new files.
            t.close();
        } catch (...) {
            // t is already destroyed here, so its files are no longer held open. The original
            // table has not been touched yet.
            for (const QString &m : memoFilesOf(fresh))
                QFile::remove(m);
            QFile::remove(fresh);
            throw;
        }
    }
    // Into place: the old files aside, the new ones under the table's
    // names, then the old ones gone; a failure on the way puts the old
    // files back.
    const QStringList oldMemos = memoFilesOf(path);
    // Stands before the try because nothing has been moved if it fails.
    renameOrThrow(path, backup, stmt);
    QStringList movedMemos;
    try {
        for (const QString &m : oldMemos) {
            const QString aside = sibling(m, QStringLiteral("old"));
            renameOrThrow(m, aside, stmt);
            // Added only after the rename succeeded, so entry i here belongs to entry i of
            // oldMemos.
            movedMemos << aside;
        }
        for (const QString &m : memoFilesOf(fresh))
            renameOrThrow(m, eng::dbf::memoPathFor(path, eng::dbf::MemoKind::Fpt), stmt);
        // The table itself comes last, so its name does not reappear before its memo file is in
        // place.
        renameOrThrow(fresh, path, stmt);
    } catch (...) {
        QFile::rename(backup, path);
        for (int i = 0; i < movedMemos.size(); ++i)
            QFile::rename(movedMemos[i], oldMemos[i]);
        throw;
    }
    // The old data is deleted only now, with the new files under their final names.
    QFile::remove(backup);
    for (const QString &m : movedMemos)
        QFile::remove(m);
}

bool editTableStructure(const QString &pathIn, QWidget *parent)
{
    eng::LocalTable held(eng::LocalTable::tablePath(pathIn), eng::LocalTable::Mode::Exclusive);
    const QString path = held.path();
    const eng::FieldList before = held.fields();
    const std::optional<eng::FieldList> fields = editFieldList(before, QFileInfo(path).fileName(), parent);
    // changeTableStructure() opens the table exclusively itself and would find it in use if this
    // handle were still open.
    held.close();
    // A cancelled dialog or an unchanged list ends here, without rewriting the table.
    if (!fields || sameStructure(*fields, before))
        return false;
    changeTableStructure(path, *fields);
    return true;
}

} // namespace st

#include "structure_editor.moc"
