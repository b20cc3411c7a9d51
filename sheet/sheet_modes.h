#pragma once

// The six modes of the pump set and its base as a rigid body on their springs, on a sheet: where
// any of the rigid body's data is given, the modes of the layout's springs (modes/), each mode's
// frequency ratio and transmissibility at the pump's speeds, with the texts the section 刚体振动
// prints about them. Without a layout, or with the data incomplete, the section says what is
// missing and gives no modes.

#include "model/checks.h"
#include "model/sheet_inputs.h"
#include "modes/mode_isolation.h"
#include "modes/rigid_body_modes.h"
#include "sheet/sheet_supports.h"
#include "sheet/verdict.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The words of the six motions, written once: a mode's name is made of them (纵向平动＋绕横轴摇摆),
// and its shares are listed by them.
struct MotionWords {
    RigidBodyMotion motion;
    QStringView name; // 纵向平动
    QStringView symbol; // x, θy
};
inline constexpr std::array<MotionWords, rigidBodyMotionCount> motionWords { {
    { RigidBodyMotion::X, u"纵向平动", u"x" },
    { RigidBodyMotion::Y, u"横向平动", u"y" },
    { RigidBodyMotion::Z, u"竖向平动", u"z" },
    { RigidBodyMotion::RotationX, u"绕纵轴摇摆", u"θx" },
    { RigidBodyMotion::RotationY, u"绕横轴摇摆", u"θy" },
    { RigidBodyMotion::RotationZ, u"绕竖轴扭转", u"θz" },
} };

// One mode as the section's table prints it.
struct SheetModeLine {
    int number; // 1 … 6, by ascending frequency
    QString frequency; // fi, Hz
    QStringList motions; // its motions of share ≥ 20 %, each with its share: "纵向平动 74.1 %"
    QString lambda; // λi at n
    QString lambdaAtLowestSpeed; // λi at nmin; "—" for a fixed-speed pump
    QString eta; // ηi at the governing speed, %
    Verdict verdict; // λi at the governing speed against √2, then 2.5
    CheckLevel level; // of the verdict: a requirement where λi ≤ √2, else advice
};

struct SheetModes {
    // The data they rest on as given: the heights, the blocks and Kh/K, a line each.
    QStringList inputs;
    QString assumption; // the model and what it leaves out
    // Why there are no modes: the data that are missing, an input that is not usable, a layout
    // that cannot be made, springs that cannot hold the body. Empty when the modes were found.
    QString problem;
    RigidBodyInputs body {}; // as put into the modes, in the layout's frame
    std::vector<SupportPoint> springs; // where the springs stand
    RigidBodyModes modes; // status, inertia and the six modes, by ascending frequency
    std::array<ModeIsolation, rigidBodyMotionCount> atSpeed {}; // at n, with D
    std::optional<std::array<ModeIsolation, rigidBodyMotionCount>> atLowestSpeed; // at nmin
    double governingSpeed = 0.0; // nmin where given, else n

    QString centre; // the combined centre of gravity and the mass
    QString inertia; // the moments and products of inertia about it
    QList<SheetModeLine> lines;
    QString lowest; // the lowest λi at the governing speed and its mode
    QString note; // the speeds and damping the ratios are worked at
    // The isolators' height under load, H − δ with δ = W0 ÷ N ÷ K, mm, for the elevations; NaN
    // where H is not known.
    double springHeight = 0.0;

    bool found() const { return problem.isEmpty() && modes.status == RigidBodyStatus::Valid; }
    // The ratios at the speed the checks are made at: nmin where given, else n.
    const std::array<ModeIsolation, rigidBodyMotionCount>& atGoverningSpeed() const
    {
        return atLowestSpeed ? *atLowestSpeed : atSpeed;
    }
    // The mode of the lowest λi at the governing speed (the first of equals), when found.
    std::optional<std::size_t> lowestMode() const;
    std::optional<double> lowestRatio() const;
};

// What modesOf words: everything the section prints, or only the modes and their ratios, for
// judging one spring after another.
enum class ModesWording { Full, RatiosOnly };

// The modes of a sheet, with its supports as supportsOf gives them for the same inputs; nothing
// when no rigid-body data is given at all, so that the sheet is as it was without them.
std::optional<SheetModes> modesOf(const SheetInputs& inputs,
    const std::optional<SheetSupports>& supports, ModesWording wording = ModesWording::Full);

// A mode's name, from its motions of share ≥ 20 %: "纵向平动＋绕横轴摇摆".
QString modeName(const RigidBodyMode& mode);
// A mode as a reason names it: "第 6 振型（横向平动＋绕纵轴摇摆）".
QString modeNamed(const SheetModes& modes, std::size_t index);
// A mode's symbol of a quantity: "λ6" of λi, "f3" of fi.
QString modeSymbol(QuantityId perMode, std::size_t index);

// Why the modes cannot be found, in the sheet's words; empty for Valid.
QString rigidBodyStatusWording(RigidBodyStatus status);
