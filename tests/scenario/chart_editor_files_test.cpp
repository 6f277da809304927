// A pack chart edited by the chart editor, written by its chart writer and read back by the game's chart
// reader plays the very notes the edited chart plays.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "GameplayHarness.h"
#include "editors/ChartingState.h"

namespace {

using Played = std::tuple<double, int, bool, bool, int>;

class ChartEditorFiles : public GameplayHarness {
protected:
    std::vector<Played> notesOf(const Dynamic& chart) {
        Paths::setCurrentLevel("week1");
        enter(chart);
        std::vector<Played> out;
        for (auto& n : play->unspawnNotes)
            out.emplace_back(n->strumTime, n->noteData, n->mustPress, n->isSustainNote, n->noteType());
        return out;
    }
};

TEST_F(ChartEditorFiles, AWrittenChartPlaysTheSameNotes) {
    Dynamic chart = Song::loadFromJson("the-vornhallow-evil", "the-vornhallow");
    auto ed = std::make_shared<ChartingState>();
    ed->_song = chart;
    ChartingState::curSection = 1;
    Conductor::changeBPM(chart.get("bpm").asFloat());
    ed->reloadGridLayer();
    // A few edits of every kind, so the written file holds editor-made entries and sections too.
    ed->currentType = 3;
    ed->addNoteAt(ed->sectionStartTime() + 300, 2, true);
    ed->curSelectedNote = ed->currentNotes().at(0);
    ed->changeNoteSustain(Conductor::stepCrochet * 2);
    ed->copySection();
    ChartingState::curSection = 2;
    ed->pasteSection();
    ed->swapSection();
    ed->addSection();

    std::string text = ChartingState::chartFileText(chart);
    Dynamic read = Song::parseJSONshit(text);
    auto written = notesOf(read);
    auto edited = notesOf(chart);
    ASSERT_GT(edited.size(), 100u);
    EXPECT_EQ(written, edited);
    ChartingState::curSection = 0;
}

} // namespace
