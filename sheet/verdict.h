#pragma once

// What a check comes to, whichever part of a sheet judged it.
enum class Verdict {
    Holds,
    Fails,
    CannotCheck,
    NotJudged, // information shown beside the checks, without a verdict
};
