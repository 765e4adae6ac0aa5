/*
 * Fills a PushNotification's four text lists with fixed English wording: seven titles and seven
 * bodies for weekdays, six of each for weekends. The lists are assigned whole, so earlier contents
 * are replaced and a second call changes nothing.
 */
#include "scenes/ReminderTexts.h"

#include "services/PushNotification.h"

void FillReminderTexts(PushNotification& push) {
    push.weekdayTitle = {
        "Your cat misses you!",
        "A quick hop before work?",
        "Fresh tofu just arrived",
        "Tower time!",
        "Feeling lucky today?",
        "Coffee break = tofu break",
        "Your best score is waiting",
    };
    // Titles and bodies run side by side: the last entry of both weekday lists is about the best
    // score. Add or remove them in pairs to keep the lengths equal.
    push.weekdayDescribe = {
        "Your kitty is sitting on a lonely tofu block. Come stack a few!",
        "One tap, one jump, one tiny moment of joy. Ready?",
        "Soft, wobbly and ready to stack. Come and build a tower!",
        "The blocks are sliding in. Can you keep the streak going?",
        "Chain a few perfect landings and watch those combos grow.",
        "Five minutes, one cat, as many blocks as you can stack.",
        "Your high score is looking a little lonely. Beat it today!",
    };
    // The weekend lists are one entry shorter, so index 6 is valid for weekdays only.
    push.weekendTitle = {
        "Weekend stacking party!",
        "Lazy Saturday, happy cat",
        "Sunday tofu tower?",
        "Gifts are waiting for you",
        "Time for a new record",
        "Purr-fect weekend plans",
    };
    push.weekendDescribe = {
        "No alarm clocks, just tofu. Let's build the tallest tower yet!",
        "Your cat stretched, yawned and now wants to hop. Join in!",
        "Grab a snack and stack some blocks with your favourite cat.",
        "Coins and skins are hiding in the tower. Come find them!",
        "You have all weekend to beat your best. Give it a go!",
        "Cosy blanket, warm drink and a few perfect jumps. Sounds nice?",
    };
}
