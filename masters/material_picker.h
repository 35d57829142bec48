#pragma once
// The three material pickers over the small lists of the shipping
// database, one class with their table of differences: aggregates gol
// ("골재관리", view 골재), binders siment ("시멘트관리", view 시멘) and
// admixtures honhwa (also captioned "시멘트관리", view 혼화). A pick goes
// into the schedule row recpos (HEAD 0, shipping station) or the
// schedule-entry panel (HEAD 5) and sets the pick globals; an add is one
// bound insert on the shipping connection.
#include "masters/picker_frame.h"

#include <optional>

namespace eng {
class Connection;
}

namespace st {

enum class Material { Aggregate, Binder, Admixture };

struct MaterialSpec {
    QString form;        // "gol", "siment", "honhwa": also the view's alias
    QString caption;
    QString subject;     // Label1's word
    QString codeLabel;   // "골재코드"
    QString refusal;     // the add's refusal message
    QString table;       // server table of the insert
    QString codeField;   // GNO, SNO, HNO
    QString nameField;   // GOL, SIMENT, HONHWA
    QString scheduleName; // the schedule's name field: GOL, SIMEN, HONHWA
    QString panelBox;    // TEXT22, TEXT23, txtHonhwa
    bool proposeAfterAdd = true;
    bool deferredPrint = true;
};
const MaterialSpec &materialSpec(Material m);
// The picker of a form name ("gol", ...); nullopt for any other.
std::optional<Material> materialOf(const QString &form);

// The add: one bound insert of the code and the name (a binder's FLY and
// SLAG as the text "  0", SC and SILC 0) into the list's server table and a
// commit. Returns why it failed (the connection closed or lost, the server
// refused), empty when the row was added.
QString insertMaterial(eng::Connection *shipping, Material m, const QString &code, const QString &name);

class MaterialPicker : public PickerFrame {
    Q_OBJECT
public:
    MaterialPicker(Station &s, Material m, QWidget *parent = nullptr);

    ui::TextBox *Text3; // the code box, with the next code
    ui::TextBox *Text4; // the name box

    Material material() const { return m_material; }
    void Init() override;
    // Text3 left: a typed code checked, an empty box gets the next code.
    void codeBox();
    void 신규입력();

protected:
    void handOver() override;
    void addRow() override;

private:
    void gridSetUp();
    void orderByCode();

    Material m_material;
    const MaterialSpec &m_m;
};

} // namespace st
