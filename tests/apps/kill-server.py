"""kill-server.py SERVER FOLDER ROUNDS: for each kind of command that pays or takes, a new player sends it while
the server is killed with SIGKILL at a random moment around it: before it arrives, while it runs, or just after
its answer. The server starts again on the same data, and the player's stored state must show the command done
once if it was answered, and at most once if it was not. A client that sends it again then changes nothing more,
unless the command is one that may be repeated, such as a purchase."""

import random
import signal
import subprocess
import sys
import time

from backend_client import Backend, Lost

SWITCHES = '{"pastTutorial":true}'


class Server:
    def __init__(self, program, folder):
        self.program, self.folder, self.address = program, folder, "127.0.0.1:0"
        self.start()

    def start(self):
        self.process = subprocess.Popen(
            [self.program, "--listen", self.address, "--data", self.folder, "--development", "--switches",
             SWITCHES], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("Listening on "):
            sys.exit(f"FAILED: the server did not start: {line!r}")
        self.address = line.split()[2]

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()

    def restart(self):
        self.kill()
        self.start()


def gold(user):
    return user["currencies"].get("Gold", 0)


def gems(user):
    return user["currencies"].get("Gems", 0)


def user_of(player):
    return player.call("getUserInitData")["user"]


def slot_bought(player, section, slot):
    return player.call("getShop")["sections"][section]["slots"][slot]["purchased"]


def shop_purchase(section, slot):
    """A purchase from the shop, counted by the slot's purchases."""

    class Purchase:
        repeats = True

        def prepare(self, player, helper):
            shop = player.call("getShop")
            return {"shopId": shop["shopId"], "version": shop["version"], "section": section, "slot": slot}

        def command(self, context):
            return "purchaseShopItem", context

        def count(self, player, helper, context, before):
            return slot_bought(player, section, slot) - before["bought"]

        def measure(self, player, helper, context):
            return {"bought": slot_bought(player, section, slot)}

    return Purchase()


class Chest:
    """A silver chest from the shop, which costs 30 gems and holds gold but no gems."""

    repeats = True

    def prepare(self, player, helper):
        shop = player.call("getShop")
        return {"shopId": shop["shopId"], "version": shop["version"], "section": 2, "slot": 0}

    def command(self, context):
        return "purchaseShopItem", context

    def measure(self, player, helper, context):
        user = user_of(player)
        return {"gems": gems(user), "gold": gold(user)}

    def count(self, player, helper, context, before):
        user = user_of(player)
        paid = (before["gems"] - gems(user)) / 30
        if paid != int(gold(user) > before["gold"]):
            sys.exit(f"FAILED: a chest was paid {paid} times, and its gold came {gold(user) - before['gold']}")
        return paid


class Promo:
    repeats = False

    def prepare(self, player, helper):
        return {"code": "VAULTOPEN"}

    def command(self, context):
        return "redeemPromoCode", context

    def measure(self, player, helper, context):
        return {"gold": gold(user_of(player))}

    def count(self, player, helper, context, before):
        user = user_of(player)
        paid = (gold(user) - before["gold"]) / 500
        if paid != int("VAULTOPEN" in user.get("promoCodes", {})):
            sys.exit(f"FAILED: the promo code's mark and its gold disagree: {paid}")
        return paid


class Mail:
    repeats = False

    def prepare(self, player, helper):
        letter = {"type": "Inbox", "data": {"type": 1, "title": "Mail_Test", "body": "Gold"},
                  "loot": {"item": {"type": "CurrencySO", "name": "Gold"}, "quantity": 100}}
        return {"mailId": player.call("debugSendMail", letter)["mailId"]}

    def command(self, context):
        return "mailOpenAndCollect", context

    def measure(self, player, helper, context):
        return {"gold": gold(user_of(player))}

    def count(self, player, helper, context, before):
        user = user_of(player)
        paid = (gold(user) - before["gold"]) / 100
        letter = next(message for message in user.get("messages", []) if message["id"] == context["mailId"])
        if paid != int(letter["collected"]):
            sys.exit(f"FAILED: the mail's mark and its gold disagree: {paid}")
        return paid


class Daily:
    repeats = False

    def prepare(self, player, helper):
        return {"item": 0}

    def command(self, context):
        return "dailyLoginCollect", context

    def measure(self, player, helper, context):
        return {}

    def count(self, player, helper, context, before):
        return user_of(player)["dailyLoginReward"]["collected"].count(0)


class Pass:
    repeats = False

    def prepare(self, player, helper):
        return {"pass": user_of(player)["cSeason"], "level": 1, "premium": False}

    def command(self, context):
        return "bpCollectReward", context

    def measure(self, player, helper, context):
        return {}

    def count(self, player, helper, context, before):
        user = user_of(player)
        return user["battlepass"][context["pass"]]["collectedFreeRewards"].count(1)


def guild_options(name):
    return {"name": name, "description": "Kill tests", "badgeID": "art/guilds/Flame", "visibility": "open",
            "filters": {"location": "international"}, "requirements": {"trophy": 0}}


class GuildCreate:
    repeats = False

    def prepare(self, player, helper):
        player.call("debugAction", {"action": "grantgems"})
        return {"options": guild_options(f"Kill {player.uid[:8]}")}

    def command(self, context):
        return "guilds-create", context

    def measure(self, player, helper, context):
        return {"gems": gems(user_of(player))}

    def count(self, player, helper, context, before):
        start = player.call("getUserInitData")
        paid = (before["gems"] - gems(start["user"])) / 100
        if paid != int(bool(start["guild"])):
            sys.exit(f"FAILED: the guild and its price disagree: {paid}")
        return paid


class Donation:
    """The helper asks its guild for cards, and the player gives one."""

    repeats = True

    def prepare(self, player, helper):
        helper.call("debugAction", {"action": "grantgems"})
        guild = helper.call("guilds-create", {"options": guild_options(f"Give {helper.uid[:8]}")})
        player.call("guilds-join", {"guildID": guild["id"]})
        shop = player.call("getShop")
        player.call("purchaseShopItem", {"shopId": shop["shopId"], "version": shop["version"], "section": 1,
                                         "slot": 1})
        request = helper.call("guilds-createWeaponRequest", {"weapon": "Sword_Neutral"})
        return {"guild": guild["id"], "id": request["id"], "count": 1, "requester": helper.uid}

    def command(self, context):
        return "guilds-respondWeaponRequest", {"id": context["id"], "count": context["count"]}

    def given(self, player, context):
        guild = player.ask({"op": "document.get", "collection": "guilds", "document": context["guild"]})["result"]
        donations = guild["members"][context["requester"]]["weaponRequest"]["donations"]
        return donations.get(player.uid, 0)

    def measure(self, player, helper, context):
        return {"given": self.given(player, context),
                "cards": user_of(player)["weapons"]["Sword_Neutral"]["cards"]}

    def count(self, player, helper, context, before):
        given = self.given(player, context) - before["given"]
        taken = before["cards"] - user_of(player)["weapons"]["Sword_Neutral"]["cards"]
        if given != taken:
            sys.exit(f"FAILED: {given} cards were given and {taken} taken")
        return given


KINDS = {"purchase": shop_purchase(1, 1), "chest": Chest(), "mail": Mail(), "promo": Promo(),
         "daily": Daily(), "pass": Pass(), "donation": Donation(), "guild": GuildCreate()}


def refused(reply):
    return any(key in reply for key in ("error", "err", "failure", "validation_errors")) or \
        reply.get("success") is False


def attempt(server, player, name, data, moment):
    """Sends the command and kills the server at the moment; gives the reply, or None when none came."""
    if moment < 0:
        server.kill()
    try:
        request = player.send({"op": "call", "name": name, "data": data})
        if moment > 0:
            time.sleep(moment / 1000)
            server.kill()
        frame = player.answer(request)
    except (Lost, OSError):
        return None
    finally:
        if moment == 0:
            server.kill()
    return frame.get("result")


def play_round(server, kind_name, kind, moment):
    player, helper = Backend(server.address), Backend(server.address)
    for peer in (player, helper):
        peer.call("getUserInitData")
    context = kind.prepare(player, helper)
    before = kind.measure(player, helper, context)
    name, data = kind.command(context)
    reply = attempt(server, player, name, data, moment)
    server.start()
    player, helper = Backend(server.address, player.token), Backend(server.address, helper.token)
    done = kind.count(player, helper, context, before)
    answered = reply is not None and not refused(reply)
    if reply is not None and refused(reply):
        sys.exit(f"FAILED: {kind_name} was refused: {reply}")
    if answered and done != 1:
        sys.exit(f"FAILED: {kind_name} was answered and done {done} times (kill at {moment} ms)")
    if not answered and done not in (0, 1):
        sys.exit(f"FAILED: {kind_name} was not answered and done {done} times (kill at {moment} ms)")
    if not kind.repeats:
        player.call(name, data)
        again = kind.count(player, helper, context, before)
        if again != 1:
            sys.exit(f"FAILED: {kind_name} sent again is done {again} times")
    return answered, done


def main():
    program, folder, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    server = Server(program, folder)
    chance = random.Random()
    try:
        for kind_name, kind in KINDS.items():
            tally = {"answered": 0, "lost": 0, "lost but done": 0}
            for round_number in range(rounds):
                # Before it is sent, during it, and just after its answer, in turn.
                moment = [-1, chance.uniform(0.05, 3), 0][round_number % 3]
                answered, done = play_round(server, kind_name, kind, moment)
                tally["answered" if answered else "lost but done" if done else "lost"] += 1
            print(f"{kind_name}: " + ", ".join(f"{count} {what}" for what, count in tally.items()), flush=True)
    finally:
        server.kill()


main()
