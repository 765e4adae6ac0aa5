#pragma once

struct ScreenContext;

// The builder of every screen a home door or --open reaches. Each one is defined in its own
// folder (src/screens/NAME/NAMEScreen.cpp): it builds the panel and its cells under the context's
// canvas and sets the panel's reference on the interface controller. Screens::All() lists the ones
// that are in the game.
struct CollectionScreen { static void Build(ScreenContext& context); };
struct StoreScreen { static void Build(ScreenContext& context); };
struct DailyScreen { static void Build(ScreenContext& context); };
struct EventsScreen { static void Build(ScreenContext& context); };
struct ChallengesScreen { static void Build(ScreenContext& context); };
struct SettingsScreen { static void Build(ScreenContext& context); };
struct ProfileScreen { static void Build(ScreenContext& context); };
struct LeaderboardScreen { static void Build(ScreenContext& context); };
struct ShareScreen { static void Build(ScreenContext& context); };
struct RateScreen { static void Build(ScreenContext& context); };
struct AgeScreen { static void Build(ScreenContext& context); };
