// Move strings replayed through the game on a stored level, as the level
// tool's replay plays them; the solver's model of the same moves must agree.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/core/GameScene.h"
#include "game/core/Solver.h"
#include "game/core/TUVGameController.h"
#include "game/pieces/BoardText.h"

namespace {
// Built once and shared by all runs, so each run has to load its level before it replays anything.
std::unique_ptr<HeadlessGame> g_game;
// A replay is played frame by frame: a few moves keep each run short.
constexpr std::size_t kMaxMoves = 8;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    // Comes after Init, which starts the engine the game scene is built on.
    g_game = std::make_unique<HeadlessGame>();
    if (!g_game->Ok()) fuzz::Fail("the game scene could not be built");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const auto& levels = g_game->Controller()->MapMatrixStoreSystem.MapMatrixInfoList;
    const int level = int(data[0] % levels.size());
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    std::vector<EnumInput> moves;
    std::vector<std::string> errors;
    // A refused text does not end the run: the moves the parser left in the list are still played.
    const bool parsed = ParseMoves(text, moves, errors);
    fuzz::Check(parsed == errors.empty(), "refused moves name no problem");
    fuzz::Check(FormatMoves(moves).size() == moves.size(), "moves are not written one letter each");
    // Cut only after the letter count was checked on the full list, and before either side plays,
    // so the game and the solver get the same moves.
    if (moves.size() > kMaxMoves) moves.resize(kMaxMoves);

    if (!g_game->LoadLevel(level)) fuzz::Fail("a stored level could not be started");
    const ReplayResult result = g_game->Replay(moves, 10.0);
    if (result.outcome == PlayOutcome::Unsettled) return 0;

    ObjectsMatrixMap board;
    // Built from the stored records, not from the game, whose board the replay has already
    // changed.
    for (const auto& record : levels[std::size_t(level)].ObjectInfoList) board.Set(record.x, record.y, record.Object);
    const auto solverLevel = SolverLevel::FromBoard(board);
    if (!solverLevel) fuzz::Fail("a stored level is not a board for the solver");
    const SolverPlay play = solverLevel->Play(FormatMoves(moves));
    // Won must match won and lost must match lost; if the game won while the solver is still
    // playing, true meets false and the check fails. Any other outcomes count as agreeing.
    const bool agree = (result.outcome == PlayOutcome::Won) == (play.outcome == SolverMoveOutcome::Won) &&
                       (result.outcome == PlayOutcome::Lost) == (play.outcome == SolverMoveOutcome::Lost);
    fuzz::Check(agree, "the game and the solver disagree on the outcome of a replay");
    // The final boards are compared only while the game is still in play; after a win or a loss
    // the outcome alone counts.
    if (result.outcome == PlayOutcome::Playing)
        fuzz::Check(solverLevel->Matrix(play.position) == result.board, "the game and the solver end on other boards");
    return 0;
}
