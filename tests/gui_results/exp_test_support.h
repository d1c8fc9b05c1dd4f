#pragma once

#include <deque>
#include <string>
#include <vector>

#include "gui/results/exp_read.h"

namespace korvane::testing {

// Answers a reading's questions from a script (No when the script is empty)
// and records every question asked.
class ScriptedQuestions : public ExpReadQuestions {
public:
    bool NormalizeDose(const std::string& question) override {
        dose_questions.push_back(question);
        return Next();
    }
    bool XAxisIsChannelNumber(const std::string& question) override {
        channel_questions.push_back(question);
        return Next();
    }

    std::deque<bool> answers;
    std::vector<std::string> dose_questions;
    std::vector<std::string> channel_questions;

private:
    bool Next() {
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// A channel spectrum: a title line, then "channel count" lines for the
// channels first..last with count(channel).
template <typename Count>
std::string ChannelSpectrumText(const std::string& title, int first, int last, Count count) {
    std::string text = title + "\n";
    for (int channel = first; channel <= last; ++channel) {
        text += std::to_string(channel) + " " + std::to_string(count(channel)) + "\n";
    }
    return text;
}

}  // namespace korvane::testing
